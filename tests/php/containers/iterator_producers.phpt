--TEST--
test producers of core iterators: the module's own iterator resource, elements counted from the bytes, refused arguments
--INI--
velmora_host.test=1
--FILE--
<?php
function live() { return velmora_test_handles('Iterator')['live']; }
function attempt(callable $call) {
    try {
        $made = $call();
        return is_resource($made) ? get_resource_type($made) : var_export($made, true);
    } catch (Exception $e) {
        return get_class($e) . ': ' . $e->getMessage();
    } catch (Throwable $e) {
        return get_class($e) . ': ' . $e->getMessage();
    }
}
function elements($class, $it) {
    $n = 0;
    for (; call_user_func("{$class}_hasnext", $it); call_user_func("{$class}_next", $it)) $n++;
    return $n;
}
$start = live();

// The resource is the module's: adopted by any iterator class, its record
// owning the cell only, freed by the module when the script lets go of it.
$before = velmora_test_engine_stats();
$cell = velmora_test_int_iterator([1]);
printf("%s, owns %d, core iterators %+d\n", get_resource_type($cell), swig_VelmoraPHP_get_newobject($cell),
    live() - $start);
unset($cell);
$after = velmora_test_engine_stats();
printf("let go unadopted: core iterators %+d, engine resources %+d\n", live() - $start,
    $after['resources'] - $before['resources']);
// The engine's block count, where the engine keeps one.
if (isset($after['blocks']) && $after['blocks'] !== $before['blocks'])
    printf("engine blocks %+d\n", $after['blocks'] - $before['blocks']);
$start = live();

// Integers in array order, whatever the keys.
foreach ([[], [7], [5, -5, 0], ['b' => 2, 9 => 1, 'a' => 3]] as $ints) {
    $it = new_gschangesiterator(velmora_test_int_iterator($ints));
    $seen = [];
    for (; gschangesiterator_hasnext($it); gschangesiterator_next($it)) $seen[] = gschangesiterator_current($it);
    gschangesiterator_destroy($it);
    echo '[', implode(', ', $seen), "]\n";
}

// As many records as whole element sizes fit in the bytes.
foreach ([['', 4], [pack('V', 1), 4], [pack('V*', 1, 2, 3), 4], [pack('V*', 1, 2, 3, 4), 8], [str_repeat('x', 48), 16],
          ['abc', 1]] as list($bytes, $size)) {
    $it = new_uint32iterator(velmora_test_record_iterator($bytes, $size));
    printf("%d byte(s) in %d-byte records: %d element(s)\n", strlen($bytes), $size, elements('uint32iterator', $it));
    uint32iterator_destroy($it);
}
printf("all destroyed: core iterators %+d\n", live() - $start);

// Refused before the core is asked, and the core's own refusal.
$refused = [
    function () { return velmora_test_record_iterator('abc', 0); },
    function () { return velmora_test_record_iterator('abc', -4); },
    function () { return velmora_test_record_iterator('abc', 2); },
    function () { return velmora_test_record_iterator('abcd', 8); },
    function () { return velmora_test_record_iterator('abcd', 2147483648); },
    function () { return velmora_test_record_iterator(str_repeat("\0", (1 << 26) + 1), 1); },
    function () { return velmora_test_int_iterator([1, 1.5]); },
    function () { return velmora_test_int_iterator(['1']); },
    function () { return velmora_test_int_iterator([null]); },
    function () { return velmora_test_int_iterator([[1]]); },
    function () { return velmora_test_int_iterator([2147483648]); },
    function () { return velmora_test_int_iterator([-2147483649]); },
];
foreach ($refused as $call) echo attempt($call), "\n";
printf("after the refusals: core iterators %+d\n", live() - $start);
--EXPECT--
_p_QVX_Iterator, owns 1, core iterators +1
let go unadopted: core iterators +1, engine resources +0
[]
[7]
[5, -5, 0]
[2, 1, 3]
0 byte(s) in 4-byte records: 0 element(s)
4 byte(s) in 4-byte records: 1 element(s)
12 byte(s) in 4-byte records: 3 element(s)
16 byte(s) in 8-byte records: 2 element(s)
48 byte(s) in 16-byte records: 3 element(s)
3 byte(s) in 1-byte records: 3 element(s)
all destroyed: core iterators +0
ValueError: velmora_test_record_iterator(): Argument #2 ($element_size) must be between 1 and 2147483647
ValueError: velmora_test_record_iterator(): Argument #2 ($element_size) must be between 1 and 2147483647
ValueError: velmora_test_record_iterator(): Argument #1 ($records) must be whole records of 2 bytes, 3 bytes given
ValueError: velmora_test_record_iterator(): Argument #1 ($records) must be whole records of 8 bytes, 4 bytes given
ValueError: velmora_test_record_iterator(): Argument #2 ($element_size) must be between 1 and 2147483647
Error: QVX_TestMakeRecordIterator: too many elements
TypeError: velmora_test_int_iterator(): Argument #1 ($ints) must contain only integers, float given
TypeError: velmora_test_int_iterator(): Argument #1 ($ints) must contain only integers, string given
TypeError: velmora_test_int_iterator(): Argument #1 ($ints) must contain only integers, null given
TypeError: velmora_test_int_iterator(): Argument #1 ($ints) must contain only integers, array given
ValueError: velmora_test_int_iterator(): Argument #1 ($ints) must contain only integers between -2147483648 and 2147483647
ValueError: velmora_test_int_iterator(): Argument #1 ($ints) must contain only integers between -2147483648 and 2147483647
after the refusals: core iterators +0

--TEST--
iterators walk core iterators; a copy advances on its own; each core iterator is released once
--SKIPIF--
<?php if (!function_exists('velmora_test_int_iterator')) echo "skip the host offers no iterator producers";
--INI--
velmora_host.test=1
--FILE--
<?php
function live() { return velmora_test_handles('Iterator')['live']; }
function walk($class, $it) {
    $seen = [];
    while (call_user_func("{$class}_hasnext", $it)) {
        $seen[] = call_user_func("{$class}_current", $it);
        call_user_func("{$class}_next", $it);
    }
    return $seen;
}
function attempt(callable $call) {
    try {
        $result = $call();
        return 'gave ' . var_export($result, true);
    } catch (Exception $e) {
        return sprintf('"%s" code %d', $e->getMessage(), $e->getCode());
    }
}
$start = live();

// The change list: integers, negative ones staying negative.
$it = new_gschangesiterator(velmora_test_int_iterator([3, -1, 2147483647, -2147483648]));
echo implode(' ', walk('gschangesiterator', $it)), "\n";
printf("past the end: current %s, next %s\n",
    attempt(function () use ($it) { return gschangesiterator_current($it); }),
    attempt(function () use ($it) { return gschangesiterator_next($it); }));

// A copy stands where its source stands and then walks on its own.
$source = new_gschangesiterator(velmora_test_int_iterator([10, 20, 30]));
gschangesiterator_next($source);
$copy = new_gschangesiterator($source);
gschangesiterator_next($copy);
printf("source at %d, copy at %d\n", gschangesiterator_current($source), gschangesiterator_current($copy));
gschangesiterator_destroy($source);
printf("source destroyed: hasnext %s; copy still at %d\n",
    attempt(function () use ($source) { return gschangesiterator_hasnext($source); }), gschangesiterator_current($copy));

// Unsigned integers come as borrowing "_p_unsigned_int" resources, not numbers.
$codes = new_uint32iterator(velmora_test_record_iterator(pack('VV', 4000000000, 7), 4));
$code = uint32iterator_current($codes);
printf("uint32 current: %s, owns %d\n", get_resource_type($code), swig_VelmoraPHP_get_newobject($code));
$copy = new_uint32iterator($codes);
uint32iterator_next($codes);
printf("copy still has a current element: %s\n", var_export(uint32iterator_hasnext($copy), true));

// Characters: records read (and written) in place through the chardata accessors.
$records = pack('Vx4ddPVx4', 65, 1.5, 2.5, 0, 1) . pack('Vx4ddPVx4', 0x263A, 3.0, 4.0, 0, 3);
$chars = new_chariterator(velmora_test_record_iterator($records, strlen($records) / 2));
$c = chariterator_current($chars);
printf("char %d at (%g, %g), %d byte(s), owns %d\n", qvx_chardata_char_code_get($c), qvx_chardata_x_get($c),
    qvx_chardata_y_get($c), qvx_chardata_bytes_get($c), swig_VelmoraPHP_get_newobject($c));
qvx_chardata_x_set($c, 9.0);
printf("written in place: %g\n", qvx_chardata_x_get(chariterator_current($chars)));
chariterator_next($chars);
$c = chariterator_current($chars);
printf("next char %d at (%g, %g)\n", qvx_chardata_char_code_get($c), qvx_chardata_x_get($c), qvx_chardata_y_get($c));

// The bare handle: each get is a new cell; releasing cells releases no core iterator.
$before = live();
$a = chariterator_mp_impl_get($chars);
$b = chariterator_mp_impl_get($chars);
printf("two cells: %s, %s, owning %d %d\n", get_resource_type($a), $a === $b ? 'same' : 'different',
    swig_VelmoraPHP_get_newobject($a), swig_VelmoraPHP_get_newobject($b));
unset($a, $b);
printf("cells released: core iterators %+d, and the iterator still walks: %s\n", live() - $before,
    var_export(chariterator_hasnext($chars), true));

// The setter replaces the handle without releasing the one held before.
$held = new_gschangesiterator(velmora_test_int_iterator([1]));
$other = velmora_test_int_iterator([2, 3]);
$before = live();
gschangesiterator_mp_impl_set($held, $other);
printf("after mp_impl_set: at %d, core iterators %+d\n", gschangesiterator_current($held), live() - $before);

// Two owners of one core iterator: the second release is the core's error,
// never a second release of anything.
$first = new_uint32iterator(velmora_test_record_iterator(pack('V', 5), 4));
$second = new_uint32iterator(uint32iterator_mp_impl_get($first));
uint32iterator_destroy($first);
printf("second owner: next %s, destroy %s\n",
    attempt(function () use ($second) { return uint32iterator_next($second); }),
    attempt(function () use ($second) { return uint32iterator_destroy($second); }));
unset($first, $second);

unset($it, $source, $copy, $codes, $code, $chars, $c, $held, $other);
// Only the core iterator that mp_impl_set let go of is left.
printf("all released: core iterators %+d\n", live() - $start);
--EXPECT--
3 -1 2147483647 -2147483648
past the end: current "QVX_IteratorCurrent: iterator is past its end" code -3, next "QVX_IteratorNext: iterator is past its end" code -3
source at 20, copy at 30
source destroyed: hasnext "Null Iterator" code -3; copy still at 30
uint32 current: _p_unsigned_int, owns 0
copy still has a current element: true
char 65 at (1.5, 2.5), 1 byte(s), owns 0
written in place: 9
next char 9786 at (3, 4)
two cells: _p_QVX_Iterator, different, owning 1 1
cells released: core iterators +0, and the iterator still walks: true
after mp_impl_set: at 2, core iterators +0
second owner: next "QVX_IteratorNext: invalid iterator handle" code -3, destroy "QVX_IteratorDestroy: invalid iterator handle" code -3
all released: core iterators +1

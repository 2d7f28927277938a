--TEST--
bitmap info: made from bytes (exactly height x stride copied), deep copies, the four numbers; fewer bytes than height x stride, a negative and an oversized product refused before anything is made
--INI--
velmora_host.test=1
--FILE--
<?php
function attempt($name, $call) {
    try {
        $r = $call();
        echo $name, ': ', $r, "\n";
    } catch (Exception $e) {
        echo $name, ': ', $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
$bytes = '';
for ($i = 0; $i < 24; $i++) $bytes .= chr($i * 10);
$b = new_bitmapinfo(2, 3, 8, 72.0, $bytes);
printf("%s %d %d %d %.1f %s\n", get_resource_type($b), bitmapinfo_width_get($b), bitmapinfo_height_get($b),
    bitmapinfo_stride_get($b), bitmapinfo_dpi_get($b), bin2hex(bitmapinfo_getbuffer($b)));
echo 'longer string: ', bin2hex(bitmapinfo_getbuffer(new_bitmapinfo(1, 2, 2, 96.0, "abcdefgh"))), "\n";
echo 'zero bytes inside: ', bin2hex(bitmapinfo_getbuffer(new_bitmapinfo(1, 1, 4, 96.0, "\0a\0b"))), "\n";
foreach (array(array(0, 8), array(3, 0)) as $hs) {
    $e = new_bitmapinfo(5, $hs[0], $hs[1], 72.0, '');
    echo "height {$hs[0]} stride {$hs[1]}: '", bitmapinfo_getbuffer($e), "'\n";
}
// A deep copy.
$c = new_bitmapinfo($b);
bitmapinfo_width_set($c, 9);
echo 'copy: ', bitmapinfo_width_get($b), ' ', bitmapinfo_width_get($c), ' ', bitmapinfo_getbuffer($b) === bitmapinfo_getbuffer($c) ? 'equal bytes' : 'different', "\n";
unset($b);
echo 'the copy outlives the original: ', strlen(bitmapinfo_getbuffer($c)), " bytes\n";
// Numbers change alone.
bitmapinfo_height_set($c, 10);
echo 'height 10, still ', strlen(bitmapinfo_getbuffer($c)), " bytes\n";
bitmapinfo_width_set($c, 4294967297);
echo bitmapinfo_width_get($c), ' ';
bitmapinfo_width_set($c, -1);
echo bitmapinfo_width_get($c), ' ';
bitmapinfo_stride_set($c, "12");
echo bitmapinfo_stride_get($c), ' ';
bitmapinfo_dpi_set($c, 150);
var_dump(bitmapinfo_dpi_get($c));
// Refusals: no resource is made.
$before = velmora_test_engine_stats();
$before = $before['resources'];
attempt('fewer bytes than height x stride', function () { return new_bitmapinfo(2, 3, 8, 72.0, str_repeat('x', 23)); });
attempt('a negative product', function () { return new_bitmapinfo(2, -3, 8, 72.0, 'abc'); });
attempt('a negative stride', function () { return new_bitmapinfo(2, 3, -8, 72.0, 'abc'); });
attempt('a product past 2^31 - 1', function () { return new_bitmapinfo(2, 65536, 32768, 72.0, 'abc'); });
attempt('exactly 2^31 - 1 ... needs the bytes', function () { return new_bitmapinfo(1, 1, 2147483647, 72.0, 'abc'); });
attempt('the 32-bit product wrapping to a small one', function () { return new_bitmapinfo(1, 65537, 65537, 72.0, 'abc'); });
$after = velmora_test_engine_stats();
echo 'resources made: ', $after['resources'] - $before, "\n";
--EXPECT--
_p_korvane__PDF__BitmapInfo 2 3 8 72.0 000a141e28323c46505a646e78828c96a0aab4bec8d2dce6
longer string: 61626364
zero bytes inside: 00610062
height 0 stride 8: ''
height 3 stride 0: ''
copy: 2 9 equal bytes
the copy outlives the original: 24 bytes
height 10, still 24 bytes
1 -1 12 float(150)
fewer bytes than height x stride: -3 height x stride is 24 bytes; the string holds 23
a negative product: -3 std::bad_alloc
a negative stride: -3 std::bad_alloc
a product past 2^31 - 1: -3 height x stride, 2147483648 bytes, is above the largest bitmap of 2,147,483,647 bytes
exactly 2^31 - 1 ... needs the bytes: -3 height x stride is 2147483647 bytes; the string holds 3
the 32-bit product wrapping to a small one: -3 height x stride, 4295098369 bytes, is above the largest bitmap of 2,147,483,647 bytes
resources made: 0

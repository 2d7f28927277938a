--TEST--
filters: Flate output of a mapped file is zlib data that gzuncompress reads back
--SKIPIF--
<?php if (!function_exists('gzuncompress')) echo "skip no zlib extension";
--FILE--
<?php
function through_flate($data, $args, $chunk) {
    $path = tempnam(sys_get_temp_dir(), 'vlm');
    file_put_contents($path, $data);
    $mapped = new_mappedfile($path);
    $encoder = call_user_func_array('new_flateencode', array_merge(array($mapped), $args));
    $reader = new_filterreader($encoder);
    $out = '';
    while (($piece = filterreader_read($reader, $chunk)) !== '') $out .= $piece;
    unlink($path);
    return $out;
}
$every = '';
for ($i = 0; $i < 256; $i++) $every .= chr($i);
$noise = '';
mt_srand(7);
for ($i = 0; $i < 200000; $i++) $noise .= chr(mt_rand(0, 255));
$inputs = array(
    'empty' => '',
    'zero bytes' => str_repeat("\0", 5000),
    'every byte value' => $every,
    'a few megabytes' => str_repeat($every . $noise . str_repeat("text and more text\n", 500), 8),
);
$forms = array('defaults' => array(), 'level 9' => array(9), 'level 1, buffer 4096' => array(1, 4096));
foreach ($inputs as $label => $data) {
    foreach ($forms as $form => $args) {
        $out = through_flate($data, $args, 65536);
        printf("%s, %s: gzuncompress %s\n", $label, $form, gzuncompress($out) === $data ? 'gives the data' : 'FAILS');
    }
}
// Read a byte at a time and in odd sizes: the same bytes.
$data = $inputs['every byte value'] . $inputs['zero bytes'];
$whole = through_flate($data, array(), 1 << 20);
var_dump(through_flate($data, array(), 1) === $whole, through_flate($data, array(), 777) === $whole,
    gzuncompress($whole) === $data);
--EXPECT--
empty, defaults: gzuncompress gives the data
empty, level 9: gzuncompress gives the data
empty, level 1, buffer 4096: gzuncompress gives the data
zero bytes, defaults: gzuncompress gives the data
zero bytes, level 9: gzuncompress gives the data
zero bytes, level 1, buffer 4096: gzuncompress gives the data
every byte value, defaults: gzuncompress gives the data
every byte value, level 9: gzuncompress gives the data
every byte value, level 1, buffer 4096: gzuncompress gives the data
a few megabytes, defaults: gzuncompress gives the data
a few megabytes, level 9: gzuncompress gives the data
a few megabytes, level 1, buffer 4096: gzuncompress gives the data
bool(true)
bool(true)
bool(true)

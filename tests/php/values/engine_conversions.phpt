--TEST--
the engine's conversions of script values for the module: floats to integers and to text, resources to text
--FILE--
<?php
// A value the module takes as text, given back as the module stored it.
function as_text($value) {
    $v = new_vectorstring();
    vectorstring_push($v, $value);
    return vectorstring_get($v, 0);
}
// A value the module takes as a count: the capacity it reserves, or the
// exception it raises.
function as_count($value) {
    $v = new_vectoruchar();
    try {
        vectoruchar_reserve($v, $value);
        return 'capacity ' . vectoruchar_capacity($v);
    } catch (Exception $e) {
        return get_class($e) . ': ' . $e->getMessage();
    }
}

echo "-- floats as counts: NaN and infinities are the smallest integer, others wrap\n";
foreach (array('NAN' => NAN, 'INF' => INF, '-INF' => -INF, '2.5' => 2.5, '-2.5' => -2.5, '2^64' => 18446744073709551616.0,
               '1e19' => 1e19) as $name => $value) {
    printf("%-5s %s\n", $name, as_count($value));
}

echo "-- floats as text follow the script's precision\n";
$values = array(0.1, 1 / 3, 0.25, 123456.789, 1e15, 1e25, 0.00012345, -0.0, -1.5e-7);
foreach (array(0, 1, 3, 14, 17, 20, 40) as $precision) {
    ini_set('precision', $precision);
    $texts = array();
    foreach ($values as $value) $texts[] = as_text($value);
    printf("%2d: %s\n", $precision, implode(' ', $texts));
}
// At most 500 significant digits.
foreach (array(500, 1000) as $precision) {
    ini_set('precision', $precision);
    $text = as_text(5e-324);
    printf("%4d: %d characters, %s...%s\n", $precision, strlen($text), substr($text, 0, 8), substr($text, -10));
}
ini_set('precision', 14);

echo "-- resources as text read with the id the script sees\n";
$rect = new_rect(0.0, 0.0, 1.0, 1.0);
$stream = fopen('php://memory', 'r');
foreach (array('module resource' => $rect, 'stream' => $stream) as $name => $resource) {
    printf("%-15s %s\n", $name, as_text($resource) === 'Resource id #' . (int)$resource ? 'same' : 'DIFFERENT');
}
fclose($stream);
printf("%-15s %s\n", 'closed stream', as_text($stream) === 'Resource id #' . (int)$stream ? 'same' : 'DIFFERENT');
--EXPECT--
-- floats as counts: NaN and infinities are the smallest integer, others wrap
NAN   Exception: std::bad_alloc
INF   Exception: std::bad_alloc
-INF  Exception: std::bad_alloc
2.5   capacity 2
-2.5  Exception: std::bad_alloc
2^64  capacity 0
1e19  Exception: std::bad_alloc
-- floats as text follow the script's precision
 0: 0.1 0.3 0.2 1.0E+5 1.0E+15 1.0E+25 0.0001 0 -1.0E-7
 1: 0.1 0.3 0.2 1.0E+5 1.0E+15 1.0E+25 0.0001 0 -1.0E-7
 3: 0.1 0.333 0.25 1.23E+5 1.0E+15 1.0E+25 0.000123 0 -1.5E-7
14: 0.1 0.33333333333333 0.25 123456.789 1.0E+15 1.0E+25 0.00012345 0 -1.5E-7
17: 0.10000000000000001 0.33333333333333331 0.25 123456.789 1000000000000000 1.0000000000000001E+25 0.00012344999999999999 0 -1.4999999999999999E-7
20: 0.10000000000000000555 0.33333333333333331483 0.25 123456.78900000000431 1000000000000000 1.0000000000000000906E+25 0.00012344999999999999203 0 -1.4999999999999999321E-7
40: 0.1000000000000000055511151231257827021182 0.3333333333333333148296162562473909929395 0.25 123456.7890000000043073669075965881347656 1000000000000000 10000000000000000905969664 0.0001234499999999999920313742407529389311094 0 -1.499999999999999932122167738829388028421E-7
 500: 506 characters, 4.940656...23829E-324
1000: 506 characters, 4.940656...23829E-324
-- resources as text read with the id the script sees
module resource same
stream          same
closed stream   same

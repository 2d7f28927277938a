--TEST--
scalar and string vectors store what push converts and give it back by value
--FILE--
<?php
// var_export, but a float with an integral value keeps its ".0" (PHP 5.6
// exports 3.0 as 3).
function export($value) {
    return is_float($value) && is_finite($value) && floor($value) == $value && abs($value) < 1e15
        ? sprintf('%.1f', $value) : var_export($value, true);
}
// class => list of [pushed value, description]
$cases = [
    'vectordouble' => [[1.5, 'float'], [3, 'integer'], ['abc', 'non-numeric string'], ['2.5', 'numeric string']],
    'vectoruchar' => [[256, '256'], [-1, '-1'], ['300', 'string 300'], [65, '65']],
    'vectorchar' => [[65, 'integer 65'], ['', 'empty string'], ['xyz', 'string xyz'], ["\xff", 'byte ff']],
    'vectorint' => [[2147483648, '2^31'], [4294967301, '2^32 + 5'], [-7, '-7'], ['12abc', 'string 12abc']],
    'vectorstring' => [["a\0b", 'zero byte inside'], ['', 'empty string'], [42, 'integer 42']],
];
foreach ($cases as $class => $pushes) {
    $new = "new_$class";
    $v = $new();
    foreach ($pushes as list($value, $what)) {
        call_user_func("{$class}_push", $v, $value);
    }
    printf("%s: size %d\n", $class, call_user_func("{$class}_size", $v));
    foreach ($pushes as $i => list($value, $what)) {
        $got = call_user_func("{$class}_get", $v, $i);
        printf("  %-20s -> %s %s\n", $what, gettype($got), is_string($got) ? bin2hex($got) . ' (hex)' : export($got));
    }
}

// The caller's variable is left as it was by the conversion.
$text = '300';
$v = new_vectoruchar();
vectoruchar_push($v, $text);
var_dump($text);

// pop gives the elements back last first and removes them.
$v = new_vectorint();
foreach ([1, 2, 3] as $x) vectorint_push($v, $x);
var_dump(vectorint_pop($v), vectorint_pop($v), vectorint_size($v), vectorint_get($v, 0));

// set replaces one element and nothing else.
$s = new_vectorstring(3);
vectorstring_set($s, 1, "x\0y");
for ($i = 0; $i < 3; $i++) var_dump(bin2hex(vectorstring_get($s, $i)));
--EXPECT--
vectordouble: size 4
  float                -> double 1.5
  integer              -> double 3.0
  non-numeric string   -> double 0.0
  numeric string       -> double 2.5
vectoruchar: size 4
  256                  -> integer 0
  -1                   -> integer 255
  string 300           -> integer 44
  65                   -> integer 65
vectorchar: size 4
  integer 65           -> string 36 (hex)
  empty string         -> string 00 (hex)
  string xyz           -> string 78 (hex)
  byte ff              -> string ff (hex)
vectorint: size 4
  2^31                 -> integer -2147483648
  2^32 + 5             -> integer 5
  -7                   -> integer -7
  string 12abc         -> integer 12
vectorstring: size 3
  zero byte inside     -> string 610062 (hex)
  empty string         -> string  (hex)
  integer 42           -> string 3432 (hex)
string(3) "300"
int(3)
int(2)
int(1)
int(1)
string(0) ""
string(6) "780079"
string(0) ""

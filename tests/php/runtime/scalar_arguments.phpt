--TEST--
scalar arguments are converted for the call while the script's variables keep their types
--FILE--
<?php
// var_export, but a float with an integral value keeps its ".0" (PHP 5.6
// exports 3.0 as 3).
function export($value) {
    return is_float($value) && is_finite($value) && floor($value) == $value && abs($value) < 1e15
        ? sprintf('%.1f', $value) : var_export($value, true);
}
$r = new_rect(0.0, 0.0, 1.0, 1.0);
$cases = [
    'integer' => 5,
    'numeric string' => '7.5',
    'leading-numeric string' => '12abc',
    'true' => true,
    'null' => null,
    'float' => 2.25,
];
foreach ($cases as $name => $value) {
    $variable = $value;
    rect_setx1($r, $variable);
    printf("%-23s stored %s, variable still %s\n", $name, export(rect_getx1($r)),
        $variable === $value ? gettype($variable) : 'CHANGED to ' . export($variable));
}
// Outside the dispatchers an integer is accepted and widened.
rect_set($r, 0, 0, 3, 4);
var_dump(rect_width($r), rect_height($r));
// A variable that is a reference keeps its value too.
$ref = 9;
$alias = &$ref;
rect_sety1($r, $alias);
var_dump(rect_gety1($r), $ref);
--EXPECT--
integer                 stored 5.0, variable still integer
numeric string          stored 7.5, variable still string
leading-numeric string  stored 12.0, variable still string
true                    stored 1.0, variable still boolean
null                    stored 0.0, variable still NULL
float                   stored 2.25, variable still double
float(3)
float(4)
float(9)
int(9)

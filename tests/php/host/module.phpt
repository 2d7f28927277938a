--TEST--
the module is loaded under its own name and offers its function table
--FILE--
<?php
var_dump(extension_loaded('VelmoraPHP'));
var_dump(in_array('VelmoraPHP', get_loaded_extensions(), true));

$functions = get_extension_funcs('VelmoraPHP');
// Names as the module declares them, in table order; the two ownership
// functions keep their mixed case and stand last.
var_dump(array_slice($functions, -2));
foreach (['new_rect', 'rect_contains', 'quadpoint_p1_get', 'qvx_rect_x1_get', 'new_obj'] as $name) {
    printf("%s: %s\n", $name, in_array($name, $functions, true) ? 'offered' : 'missing');
}
var_dump(count($functions) === count(array_unique(array_map('strtolower', $functions))));

// Function names are case-insensitive in PHP.
var_dump(function_exists('New_Rect'), is_callable('SWIG_VELMORAPHP_GET_NEWOBJECT'));

// No argument is required by the function table; the function belongs to
// the module.
$f = new ReflectionFunction('rect_contains');
var_dump($f->getNumberOfRequiredParameters(), $f->getExtensionName());

// The script tests' helpers exist only when velmora_host.test is on.
var_dump(function_exists('velmora_test_fail_next'), function_exists('velmora_test_roundtrip'));
--EXPECT--
bool(true)
bool(true)
array(2) {
  [0]=>
  string(31) "swig_VelmoraPHP_alter_newobject"
  [1]=>
  string(29) "swig_VelmoraPHP_get_newobject"
}
new_rect: offered
rect_contains: offered
quadpoint_p1_get: offered
qvx_rect_x1_get: offered
new_obj: offered
bool(true)
bool(true)
bool(true)
int(0)
string(10) "VelmoraPHP"
bool(false)
bool(false)

--TEST--
constants keep their values and their case rules
--FILE--
<?php
$expected = [
    'Obj_e_null' => 0, 'Obj_e_bool' => 1, 'Obj_e_number' => 2, 'Obj_e_name' => 3,
    'Obj_e_string' => 4, 'Obj_e_dict' => 5, 'Obj_e_array' => 6, 'Obj_e_stream' => 7,
];
foreach ($expected as $name => $value) {
    $ok = defined($name) && constant($name) === $value;
    printf("%-14s %s\n", $name, $ok ? 'ok' : 'WRONG: ' . var_export(defined($name) ? constant($name) : null, true));
}
// Case-sensitive constants are found only under their exact name.
var_dump(Obj_e_dict, defined('obj_e_dict'), defined('OBJ_E_DICT'));

// They belong to the module.
$all = get_defined_constants(true);
$mine = isset($all['VelmoraPHP']) ? $all['VelmoraPHP'] : [];
var_dump(array_intersect_key($mine, $expected) === $expected);

// The type table's address is registered without the case-sensitive flag,
// so it is found under its upper-case spelling too, with the same value.
var_dump(is_int(swig_runtime_data_type_pointer) && swig_runtime_data_type_pointer !== 0);
var_dump(SWIG_RUNTIME_DATA_TYPE_POINTER === swig_runtime_data_type_pointer);
--EXPECT--
Obj_e_null     ok
Obj_e_bool     ok
Obj_e_number   ok
Obj_e_name     ok
Obj_e_string   ok
Obj_e_dict     ok
Obj_e_array    ok
Obj_e_stream   ok
int(5)
bool(false)
bool(false)
bool(true)
bool(true)
bool(true)

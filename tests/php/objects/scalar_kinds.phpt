--TEST--
each kind of object is made, asked for its kind, read, changed and compared
--FILE--
<?php
$set = new_objset();
$kinds = [
    'null'   => objset_createnull($set),
    'bool'   => objset_createbool($set, 0),
    'number' => objset_createnumber($set, "2.5"),
    'name'   => objset_createname($set, "Type"),
    'string' => objset_createstring($set, "text"),
    'dict'   => objset_createdict($set),
    'array'  => objset_createarray($set),
];
$questions = ['obj_isnull', 'obj_isbool', 'obj_isnumber', 'obj_isname', 'obj_isstring', 'obj_isdict',
    'obj_isarray', 'obj_isstream', 'obj_iscontainer', 'obj_isindirect', 'obj_isvalid'];
foreach ($kinds as $kind => $o) {
    $answers = '';
    foreach ($questions as $q) $answers .= $q($o) ? '1' : '0';
    printf("%-6s type %d, answers %s\n", $kind, obj_gettype($o), $answers);
}
var_dump(Obj_e_null, Obj_e_stream);

// Read and changed.
obj_setbool($kinds['bool'], "yes");
obj_setnumber($kinds['number'], "-7.25");
obj_setname($kinds['name'], "Page");
var_dump(obj_getbool($kinds['bool']), obj_getnumber($kinds['number']), obj_getname($kinds['name']));

// A string with zero bytes: the text form stops at the first zero, the counted
// form keeps all bytes.
$s = $kinds['string'];
obj_setstring($s, "ab\0cd");
var_dump(obj_getbuffer($s), obj_size($s));
obj_setstring($s, "ab\0cd", 5);
var_dump(bin2hex(obj_getbuffer($s)), obj_size($s));
obj_setstring($s, "");
var_dump(obj_getbuffer($s));
// Text that is not plain ASCII comes back as it went in.
obj_setstring($s, "caf\xC3\xA9");
var_dump(bin2hex(obj_getbuffer($s)), obj_getaspdftext($s));

// Compared: containers by identity, scalars by value.
$two = objset_createnumber($set, 2);
$again = objset_createnumber($set, 2.0);
var_dump(obj_isequal($two, $again), obj_isequal($kinds['dict'], objset_createdict($set)),
    obj_isequal($kinds['dict'], $kinds['dict']), obj_isequal($two, $kinds['name']));

// A kind's value is not read or changed through another kind.
foreach ([
    function () use ($two) { return obj_getbool($two); },
    function () use ($two) { return obj_setname($two, "X"); },
    function () use ($two) { return obj_size($two); },
    function () use ($two) { return obj_getobjnum($two); },
] as $call) {
    try { $call(); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}
--EXPECT--
null   type 0, answers 10000000001
bool   type 1, answers 01000000001
number type 2, answers 00100000001
name   type 3, answers 00010000001
string type 4, answers 00001000001
dict   type 5, answers 00000100101
array  type 6, answers 00000010101
int(0)
int(7)
bool(true)
float(-7.25)
string(4) "Page"
string(2) "ab"
int(2)
string(10) "6162006364"
int(5)
string(0) ""
string(20) "feff00630061006600e9"
string(5) "café"
bool(true)
bool(false)
bool(true)
bool(false)
QVX_ObjGetBool: object is not a boolean (-3)
QVX_ObjSetName: object is not a name (-3)
QVX_ObjSize: object has no size (not a string, array or dictionary) (-3)
QVX_ObjGetObjNum: object is not indirect (-3)

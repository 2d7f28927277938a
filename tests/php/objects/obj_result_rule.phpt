--TEST--
Obj results: a null object is PHP null, anything else an owning copy; new_obj always wraps
--FILE--
<?php
$set = new_objset();
$d = objset_createdict($set);
$v = obj_putnumber($d, "K", 1);
echo get_resource_type($v), " owned ", swig_VelmoraPHP_get_newobject($v), "\n";
// Two results for one object are two resources designating it.
$w = obj_findobj($d, "K");
var_dump($v === $w, obj_isequal($v, $w));
// A null handle is PHP null, not a resource of a null object.
var_dump(obj_findobj($d, "Absent"), obj_put($d, "K", objset_createnull($set)));

// The constructors always give an owning resource, also of a null Obj.
$null = new_obj();
echo get_resource_type($null), " owned ", swig_VelmoraPHP_get_newobject($null), ", valid ";
var_dump(obj_isvalid($null), obj_isnull($null));
// A null Obj passes the binding and reaches the core, which answers with an error.
try { obj_getnumber($null); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }

// Copies and raw handles designate the same object; releasing them changes nothing.
$n = objset_createnumber($set, 5);
$copy = new_obj($n);
$raw = obj_mp_obj_get($n);
echo get_resource_type($raw), " owned ", swig_VelmoraPHP_get_newobject($raw), "\n";
$from_raw = new_obj($raw);
obj_setnumber($from_raw, 6);
var_dump(obj_getnumber($n), obj_getnumber($copy));
unset($copy, $from_raw, $raw);
var_dump(obj_getnumber($n));
// mp_obj of a null Obj is PHP null; setting null makes an Obj null.
var_dump(obj_mp_obj_get($null));
obj_mp_obj_set($n, null);
var_dump(obj_isvalid($n));
// The handle of the value that the null put removed: valid as a handle, an
// error for the core.
obj_mp_obj_set($n, obj_mp_obj_get($v));
var_dump(obj_isvalid($n));
try { obj_isnull($n); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
--EXPECT--
_p_korvane__SDF__Obj owned 1
bool(false)
bool(true)
NULL
NULL
_p_korvane__SDF__Obj owned 1, valid bool(false)
bool(true)
QVX_ObjGetNumber: null object (-3)
_p_QVX_obj_ owned 0
float(6)
float(6)
float(6)
NULL
bool(false)
bool(true)
QVX_ObjIsNull: invalid object handle

--TEST--
obj_pushback takes a null Obj to the core but refuses PHP null, at argument 2
--FILE--
<?php
$set = new_objset();
$a = objset_createarray($set);
try { obj_pushback($a, new_obj()); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
obj_pushback($a, null);
echo "not reached\n";
--EXPECTF--
QVX_ObjPushBack: null object (-3)

Fatal error: Type error in argument 2 of Obj_PushBack. Expected SWIGTYPE_p_korvane__SDF__Obj in %s on line %d

--TEST--
obj_insert refuses PHP null as the element, at argument 3
--FILE--
<?php
$set = new_objset();
$a = objset_createarray($set);
obj_insert($a, 0, objset_createnumber($set, 1));
echo obj_size($a), "\n";
obj_insert($a, 0, null);
--EXPECTF--
1

Fatal error: Type error in argument 3 of Obj_Insert. Expected SWIGTYPE_p_korvane__SDF__Obj in %s on line %d

--TEST--
an Obj in place of the set is a type error of argument 1
--FILE--
<?php
$set = new_objset();
objset_createdict(objset_createdict($set));
--EXPECTF--

Fatal error: Type error in argument 1 of ObjSet_CreateDict. Expected SWIGTYPE_p_korvane__SDF__ObjSet in %s on line %d

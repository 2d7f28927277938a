--TEST--
obj_pushbackmatrix refuses PHP null as the matrix, at argument 2
--FILE--
<?php
$set = new_objset();
obj_pushbackmatrix(objset_createarray($set), null);
--EXPECTF--

Fatal error: Type error in argument 2 of Obj_PushBackMatrix. Expected SWIGTYPE_p_korvane__Common__Matrix2D in %s on line %d

--TEST--
obj_insertmatrix takes only a Matrix2D, not the plain structure
--FILE--
<?php
$set = new_objset();
$a = objset_createarray($set);
$m = new_matrix2d();
$e = obj_insertmatrix($a, 0, $m);
echo obj_size($e), " numbers\n";
obj_insertmatrix($a, 0, new_qvx_matrix2d());
--EXPECTF--
6 numbers

Fatal error: Type error in argument 3 of Obj_InsertMatrix. Expected SWIGTYPE_p_korvane__Common__Matrix2D in %s on line %d

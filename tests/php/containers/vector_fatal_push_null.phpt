--TEST--
pushing null into a class vector is the element type error
--FILE--
<?php
echo "start\n";
$v = new_vectorobj();
vectorobj_push($v, null);
echo "not reached\n";
--EXPECTF--
start

Fatal error: Type error in argument 2 of VectorObj_push. Expected SWIGTYPE_p_korvane__SDF__Obj in %s on line %d

--TEST--
setting an element of another class is the type error of argument 3
--FILE--
<?php
echo "start\n";
$v = new_vectorquadpoint(1);
vectorquadpoint_set($v, 0, new_rect());
echo "not reached\n";
--EXPECTF--
start

Fatal error: Type error in argument 3 of VectorQuadPoint_set. Expected SWIGTYPE_p_korvane__PDF__QuadPoint in %s on line %d

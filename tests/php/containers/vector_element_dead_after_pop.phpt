--TEST--
an element taken with get no longer converts once pop removed it
--FILE--
<?php
$v = new_vectorquadpoint(3);
$first = vectorquadpoint_get($v, 0);
$last = vectorquadpoint_get($v, 2);
$popped = vectorquadpoint_pop($v);
// The other elements stay where they were; the popped copy lives on its own.
qvx_point_x_set(quadpoint_p1_get($first), 4.0);
printf("first element: %g; popped copy owns %d\n", qvx_point_x_get(quadpoint_p1_get(vectorquadpoint_get($v, 0))),
    swig_VelmoraPHP_get_newobject($popped));
// A push at the same index makes another element, not the one $last borrowed.
vectorquadpoint_push($v, new_quadpoint());
echo "using the removed element\n";
quadpoint_p1_get($last);
echo "not reached\n";
--EXPECTF--
first element: 4; popped copy owns 1
using the removed element

Fatal error: Type error in argument 1 of QuadPoint_p1_get. Expected SWIGTYPE_p_korvane__PDF__QuadPoint in %s on line %d

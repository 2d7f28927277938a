--TEST--
a corner borrowed from a borrowed element no longer converts once clear removed the element
--FILE--
<?php
$v = new_vectorquadpoint(2);
$corner = quadpoint_p2_get(vectorquadpoint_get($v, 1));
qvx_point_y_set($corner, 6.0);
printf("through the corner: %g\n", qvx_point_y_get(quadpoint_p2_get(vectorquadpoint_get($v, 1))));
vectorquadpoint_clear($v);
echo "using the corner\n";
qvx_point_y_get($corner);
echo "not reached\n";
--EXPECTF--
through the corner: 6
using the corner

Fatal error: Type error in argument 1 of QVX_point_y_get. Expected SWIGTYPE_p_QVX_point in %s on line %d

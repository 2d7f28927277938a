--TEST--
an argument of the wrong type is a fatal error that ends the script
--FILE--
<?php
register_shutdown_function(function () { echo "shutdown functions still run\n"; });
$point = new_point(1.0, 2.0);
echo "before\n";
rect_getx1($point);
echo "not reached\n";
--EXPECTF--
before

Fatal error: Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect in %s on line 5
shutdown functions still run

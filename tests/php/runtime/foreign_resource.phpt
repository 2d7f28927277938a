--TEST--
a resource of another extension is refused where a module type is expected
--FILE--
<?php
$stream = fopen('php://memory', 'w+');
echo get_resource_type($stream), "\n";
rect_getx1($stream);
--EXPECTF--
stream

Fatal error: Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect in %s on line 4

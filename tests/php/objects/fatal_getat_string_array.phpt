--TEST--
obj_getat with a string as the array is a type error of argument 1
--FILE--
<?php
obj_getat("array", 0);
--EXPECTF--

Fatal error: Type error in argument 1 of Obj_GetAt. Expected SWIGTYPE_p_korvane__SDF__Obj in %s on line %d

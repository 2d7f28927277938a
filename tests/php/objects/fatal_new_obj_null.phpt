--TEST--
new_obj(null) makes no null object
--FILE--
<?php
var_dump(obj_isvalid(new_obj()));
new_obj(null);
--EXPECTF--
bool(false)

Fatal error: Type error in argument 1 of new_Obj. Expected SWIGTYPE_p_korvane__SDF__Obj in %s on line %d

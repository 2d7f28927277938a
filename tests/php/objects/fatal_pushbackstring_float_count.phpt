--TEST--
obj_pushbackstring with a float count matches no variant
--FILE--
<?php
$set = new_objset();
$a = objset_createarray($set);
obj_pushbackstring($a, "abc", 2);
echo obj_getbuffer(obj_getat($a, 0)), "\n";
obj_pushbackstring($a, "abc", 2.0);
--EXPECTF--
ab

Fatal error: No matching function for overloaded 'Obj_PushBackString' in %s on line %d

--TEST--
obj_insertstring with a string position matches no variant, while obj_insertname converts it
--FILE--
<?php
$set = new_objset();
$a = objset_createarray($set);
obj_insertname($a, "0", "First");
echo obj_getname(obj_getat($a, 0)), "\n";
obj_insertstring($a, "0", "x");
--EXPECTF--
First

Fatal error: No matching function for overloaded 'Obj_InsertString' in %s on line %d

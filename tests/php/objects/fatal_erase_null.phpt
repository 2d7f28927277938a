--TEST--
obj_erase with PHP null takes the position form, which refuses it
--FILE--
<?php
$set = new_objset();
$d = objset_createdict($set);
obj_putbool($d, "K", true);
obj_erase($d, "K");
echo "erased by key\n";
obj_erase($d, null);
echo "not reached\n";
--EXPECTF--
erased by key

Fatal error: Type error in argument 2 of Obj_Erase. Expected SWIGTYPE_p_korvane__SDF__DictIterator in %s on line %d

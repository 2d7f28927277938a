--TEST--
the handle setter refuses null
--FILE--
<?php
echo "start\n";
$it = new_chariterator();
chariterator_mp_impl_set($it, null);
echo "not reached\n";
--EXPECTF--
start

Fatal error: Type error in argument 2 of CharIterator_mp_impl_set. Expected SWIGTYPE_p_QVX_Iterator in %s on line %d

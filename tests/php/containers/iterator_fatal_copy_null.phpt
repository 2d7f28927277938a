--TEST--
null given to another iterator constructor lands on its copying form first
--FILE--
<?php
echo "start\n";
new_uint32iterator(null);
echo "not reached\n";
--EXPECTF--
start

Fatal error: Type error in argument 1 of new_UInt32Iterator. Expected SWIGTYPE_p_korvane__Common__IteratorT_unsigned_int_t in %s on line %d

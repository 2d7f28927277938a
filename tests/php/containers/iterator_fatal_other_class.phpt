--TEST--
an iterator of one class is refused by the functions of another
--FILE--
<?php
echo "start\n";
uint32iterator_next(new_gschangesiterator());
echo "not reached\n";
--EXPECTF--
start

Fatal error: Type error in argument 1 of UInt32Iterator_Next. Expected SWIGTYPE_p_korvane__Common__IteratorT_unsigned_int_t in %s on line %d

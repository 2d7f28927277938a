--TEST--
null given to the gschanges constructor lands on its adopting form first
--FILE--
<?php
echo "start\n";
new_gschangesiterator(null);
echo "not reached\n";
--EXPECTF--
start

Fatal error: Type error in argument 1 of new_GSChangesIterator. Expected SWIGTYPE_p_QVX_Iterator in %s on line %d

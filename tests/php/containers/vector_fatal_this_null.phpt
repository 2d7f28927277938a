--TEST--
a vector function given null reports the null this pointer
--FILE--
<?php
echo "start\n";
vectordouble_size(null);
echo "not reached\n";
--EXPECTF--
start

Fatal error: this pointer is NULL in %s on line %d

--TEST--
an iterator function given null reports the null this pointer
--FILE--
<?php
echo "start\n";
gschangesiterator_hasnext(null);
echo "not reached\n";
--EXPECTF--
start

Fatal error: this pointer is NULL in %s on line %d

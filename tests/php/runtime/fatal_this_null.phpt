--TEST--
a method called on null is the fatal "this pointer is NULL"
--FILE--
<?php
echo "before\n";
rect_setx1(null, 1.0);
echo "not reached\n";
--EXPECTF--
before

Fatal error: this pointer is NULL in %s on line 3

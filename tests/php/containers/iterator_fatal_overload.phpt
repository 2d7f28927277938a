--TEST--
an iterator constructor given an integer matches no form
--FILE--
<?php
echo "start\n";
new_chariterator(1);
echo "not reached\n";
--EXPECTF--
start

Fatal error: No matching function for overloaded 'new_CharIterator' in %s on line %d

--TEST--
no iterator constructor takes two arguments
--FILE--
<?php
echo "start\n";
new_gschangesiterator(new_gschangesiterator(), 1);
echo "not reached\n";
--EXPECTF--
start

Fatal error: No matching function for overloaded 'new_GSChangesIterator' in %s on line %d

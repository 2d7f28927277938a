--TEST--
a numeric string does not select the counted constructor
--FILE--
<?php
echo "start\n";
new_vectorstring("2");
echo "not reached\n";
--EXPECTF--
start

Fatal error: No matching function for overloaded 'new_VectorString' in %s on line %d

--TEST--
only a PHP integer selects the counted constructor
--FILE--
<?php
echo "start\n";
new_vectordouble(2.0);
echo "not reached\n";
--EXPECTF--
start

Fatal error: No matching function for overloaded 'new_VectorDouble' in %s on line %d

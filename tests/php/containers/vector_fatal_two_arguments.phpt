--TEST--
no constructor takes two arguments
--FILE--
<?php
echo "start\n";
new_vectorquadpoint(1, 2);
echo "not reached\n";
--EXPECTF--
start

Fatal error: No matching function for overloaded 'new_VectorQuadPoint' in %s on line %d

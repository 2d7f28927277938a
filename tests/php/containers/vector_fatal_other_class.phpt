--TEST--
a vector of one class is refused by the functions of another
--FILE--
<?php
echo "start\n";
vectordouble_size(new_vectorint());
echo "not reached\n";
--EXPECTF--
start

Fatal error: Type error in argument 1 of VectorDouble_size. Expected SWIGTYPE_p_std__vectorT_double_t in %s on line %d

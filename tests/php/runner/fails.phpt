--TEST--
a mismatch is reported
--FILE--
<?php
echo "same\nactual\n";
--EXPECT--
same
expected

--TEST--
php dying from a signal fails the test, whatever it printed
--FILE--
<?php
echo "all printed\n";
shell_exec('kill -9 ' . getmypid());
--EXPECT--
all printed

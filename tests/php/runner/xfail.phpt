--TEST--
a known difference fails under PHP 5.6 as marked
--XFAIL_PHP56--
it stands for a difference between the host and PHP 5.6
--FILE--
<?php
echo PHP_MAJOR_VERSION >= 8 ? "as the host gives it\n" : "as PHP 5.6 gives it\n";
--EXPECT--
as the host gives it

--TEST--
a test marked as a known difference that passes is reported
--XFAIL_PHP56--
it stands for a difference that is gone
--FILE--
<?php
echo "the same everywhere\n";
--EXPECT--
the same everywhere

--TEST--
a test of the host itself runs under the host only
--HOST_ONLY--
it stands for tests of the PHP host
--FILE--
<?php
echo "ran\n";
--EXPECT--
ran

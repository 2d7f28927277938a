--TEST--
the host's forwarders of module functions take any number of arguments by value
--XFAIL_PHP56--
the host declares each module function variadic; PHP 5.6 shows no argument information for them
--FILE--
<?php
$f = new ReflectionFunction('rect_contains');
var_dump($f->isVariadic(), $f->getNumberOfParameters());
--EXPECT--
bool(true)
int(1)

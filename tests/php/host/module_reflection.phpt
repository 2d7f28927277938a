--TEST--
what a script learns of the module's functions and version: no argument information, no version text
--FILE--
<?php
// The module's function table declares no arguments: reflection shows none,
// and any number of arguments still reaches the function.
$f = new ReflectionFunction('rect_contains');
var_dump($f->isVariadic(), $f->getNumberOfParameters(), $f->getNumberOfRequiredParameters(), count($f->getParameters()));
var_dump($f->isInternal(), $f->getExtensionName(), $f->returnsReference());
var_dump(rect_contains(new_rect(0.0, 0.0, 2.0, 2.0), 1.0, 1.0));
// The module declares no version text.
var_dump(phpversion('VelmoraPHP'));
$e = new ReflectionExtension('VelmoraPHP');
var_dump($e->getVersion());
--EXPECT--
bool(false)
int(0)
int(0)
int(0)
bool(true)
string(10) "VelmoraPHP"
bool(false)
bool(true)
bool(false)
NULL

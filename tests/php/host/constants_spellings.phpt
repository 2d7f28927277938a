--TEST--
a case-insensitive constant is offered under its own, lower-case and upper-case spellings only
--HOST_ONLY--
PHP 8 has no case-insensitive constants; the host offers three spellings of each (PHP 5.6 finds any)
--FILE--
<?php
foreach (['swig_runtime_data_type_pointer', 'SWIG_RUNTIME_DATA_TYPE_POINTER', 'Swig_Runtime_Data_Type_Pointer'] as $name) {
    printf("%s: %s\n", $name, defined($name) ? 'defined' : 'not defined');
}
--EXPECT--
swig_runtime_data_type_pointer: defined
SWIG_RUNTIME_DATA_TYPE_POINTER: defined
Swig_Runtime_Data_Type_Pointer: not defined

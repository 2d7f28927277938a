--TEST--
an iterator's current element no longer converts once destroy released the core iterator
--SKIPIF--
<?php if (!function_exists('velmora_test_record_iterator')) echo "skip the host offers no iterator producers";
--INI--
velmora_host.test=1
--FILE--
<?php
$records = pack('Vx4ddPVx4', 65, 1.0, 2.0, 0, 1) . pack('Vx4ddPVx4', 66, 3.0, 4.0, 0, 1);
$chars = new_chariterator(velmora_test_record_iterator($records, strlen($records) / 2));
$current = chariterator_current($chars);
$copy = new_chariterator($chars);
printf("current: %d\n", qvx_chardata_char_code_get($current));
chariterator_destroy($chars);
// A copy's own current element is another resource and lives on.
printf("copy's current: %d\n", qvx_chardata_char_code_get(chariterator_current($copy)));
echo "using the old current element\n";
qvx_chardata_char_code_get($current);
echo "not reached\n";
--EXPECTF--
current: 65
copy's current: 65
using the old current element

Fatal error: Type error in argument 1 of QVX_chardata_char_code_get. Expected SWIGTYPE_p_QVX_chardata in %s on line %d

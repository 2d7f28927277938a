--TEST--
an object's "_cPtr" is read through its class's property handler: an ArrayObject's storage holds it, not its declared properties
--FILE--
<?php
$prelude = 'date_default_timezone_set("UTC"); $r = new_rect(1.0, 2.0, 3.0, 4.0);'
    . ' class Holder extends ArrayObject { public $_cPtr; }'
    . ' class Dated extends DateTime { public $_cPtr; }';
$cases = array(
    'plain object' => '$o = new stdClass; $o->_cPtr = $r;',
    'ArrayObject holding it' => '$o = new ArrayObject(array("_cPtr" => $r));',
    'ArrayObject listing its own properties' => '$o = new ArrayObject(array("_cPtr" => $r), ArrayObject::STD_PROP_LIST);',
    'ArrayObject declaring it' => '$o = new Holder(array()); $o->_cPtr = $r;',
    'ArrayIterator holding it' => '$o = new ArrayIterator(array("_cPtr" => $r));',
    'ArrayObject over an object holding it' => '$inner = new stdClass; $inner->_cPtr = $r; $o = new ArrayObject($inner);',
    'DateTime declaring it' => '$o = new Dated(); $o->_cPtr = $r;',
);
foreach ($cases as $name => $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($prelude . ' ' . $code . ' var_dump(rect_getx2($o));') . ' 2>&1');
    $out = preg_match('/Fatal error: (.*) in Command line code/', $out, $m) ? $m[1] : trim($out);
    printf("%-40s %s\n", $name, $out);
}
--EXPECT--
plain object                             float(3)
ArrayObject holding it                   float(3)
ArrayObject listing its own properties   Type error in argument 1 of Rect_GetX2. Expected SWIGTYPE_p_korvane__PDF__Rect
ArrayObject declaring it                 Type error in argument 1 of Rect_GetX2. Expected SWIGTYPE_p_korvane__PDF__Rect
ArrayIterator holding it                 float(3)
ArrayObject over an object holding it    float(3)
DateTime declaring it                    float(3)

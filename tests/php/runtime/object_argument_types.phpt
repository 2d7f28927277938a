--TEST--
object arguments convert by their exact type, as a derived type in place of a base, and through "_cPtr", in calls and in overload dispatch; a base in place of a derived type or another class is the type error
--FILE--
<?php
$r = new_rect(1.0, 2.0, 3.0, 4.0);
$o = new stdClass;
$o->_cPtr = $r;
$other = new_rect(2.0, 3.0, 10.0, 10.0);
$cases = array(
    'a Rect as a Rect' => function () use ($r) { return rect_getx1($r); },
    'a Rect as a QVX_rect' => function () use ($r) { return qvx_rect_y1_get($r); },
    'a Rect changed as a QVX_rect' => function () use ($r) { qvx_rect_x2_set($r, 7.5); return rect_getx2($r); },
    'an object holding a Rect as a Rect' => function () use ($o) { return rect_gety2($o); },
    'an object holding a Rect as a QVX_rect' => function () use ($o) { return qvx_rect_x1_get($o); },
    'two Rect arguments after the object' => function () use ($r, $other) {
        $into = new_rect();
        return array(rect_intersectrect($into, $r, $other), rect_getx1($into), rect_gety1($into), rect_getx2($into));
    },
    'a Rect picking the copying constructor' => function () use ($r) {
        $copy = new_rect($r);
        return array(get_resource_type($copy), rect_getx2($copy), $copy === $r);
    },
    'an object holding a Rect picking the copying constructor' => function () use ($o) {
        return rect_width(new_rect($o));
    },
);
function show($value) {
    if (is_array($value)) return implode(', ', array_map('show', $value));
    if (is_float($value)) return sprintf('%.1f', $value);
    return var_export($value, true);
}
foreach ($cases as $name => $case) {
    echo $name, ': ', show($case()), "\n";
}

// Each of these ends its script with a fatal error.
$fatal = array(
    'a QVX_rect as a Rect' => 'rect_getx1(new_qvx_rect());',
    'a Point as a Rect' => 'rect_width(new_point(1.0, 2.0));',
    'a Point as the second argument' => 'rect_intersectrect(new_rect(), new_point(1.0, 2.0), new_rect());',
    'a QVX_rect as the third argument' => 'rect_intersectrect(new_rect(), new_rect(), new_qvx_rect());',
    'an object holding a QVX_rect as a Rect' => '$o = new stdClass; $o->_cPtr = new_qvx_rect(); rect_getx1($o);',
    'a QVX_rect picking a constructor' => 'new_rect(new_qvx_rect());',
    'a Point picking a constructor' => 'new_rect(new_point(1.0, 2.0));',
    'a file handle as a Rect' => 'rect_getx1(fopen("php://memory", "r"));',
);
foreach ($fatal as $name => $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code . ' echo "not reached\n";') . ' 2>&1');
    $message = preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m) ? $m[1] : trim($out);
    echo $name, ': ', $message, "\n";
}
--EXPECT--
a Rect as a Rect: 1.0
a Rect as a QVX_rect: 2.0
a Rect changed as a QVX_rect: 7.5
an object holding a Rect as a Rect: 4.0
an object holding a Rect as a QVX_rect: 1.0
two Rect arguments after the object: true, 2.0, 3.0, 7.5
a Rect picking the copying constructor: '_p_korvane__PDF__Rect', 7.5, false
an object holding a Rect picking the copying constructor: 6.5
a QVX_rect as a Rect: Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect
a Point as a Rect: Type error in argument 1 of Rect_Width. Expected SWIGTYPE_p_korvane__PDF__Rect
a Point as the second argument: Type error in argument 2 of Rect_IntersectRect. Expected SWIGTYPE_p_korvane__PDF__Rect
a QVX_rect as the third argument: Type error in argument 3 of Rect_IntersectRect. Expected SWIGTYPE_p_korvane__PDF__Rect
an object holding a QVX_rect as a Rect: Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect
a QVX_rect picking a constructor: No matching function for overloaded 'new_Rect'
a Point picking a constructor: No matching function for overloaded 'new_Rect'
a file handle as a Rect: Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect

--TEST--
dates and matrices: overload and type errors end the script with their messages
--FILE--
<?php
$cases = [
    'new_date(2024, 3, 15, 10, 30, 0);',
    'new_date(2024.0, chr(1), chr(1), chr(0), chr(0), chr(0));',
    'new_date(null);',
    'date_update(new_date(), null);',
    'date_update(null);',
    'date_update(new_rect());',
    'date_update(new_date(), new_obj(), 1);',
    'date_getmonth(null);',
    'date_getmonth(new_qvx_date());',
    'date_attach(new_date(), null);',
    'new_matrix2d(1, 0, 0, 1, 0, 0);',
    'new_matrix2d(null);',
    'new_matrix2d(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0);',
    'matrix2d_isequals(new_matrix2d(), null);',
    'matrix2d_isequals(null, new_matrix2d());',
    'matrix2d_mult(new_matrix2d(), new_rect());',
    'matrix2d_set(new_qvx_matrix2d(), 1, 0, 0, 1, 0, 0);',
];
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m);
    echo isset($m[1]) ? $m[1] : trim($out), "\n";
}
--EXPECT--
No matching function for overloaded 'new_Date'
No matching function for overloaded 'new_Date'
Type error in argument 1 of new_Date. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of Date_Update. Expected SWIGTYPE_p_korvane__SDF__Obj
this pointer is NULL
No matching function for overloaded 'Date_Update'
No matching function for overloaded 'Date_Update'
this pointer is NULL
Type error in argument 1 of Date_GetMonth. Expected SWIGTYPE_p_korvane__PDF__Date
Type error in argument 2 of Date_Attach. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_Matrix2D'
Type error in argument 1 of new_Matrix2D. Expected SWIGTYPE_p_korvane__Common__Matrix2D
No matching function for overloaded 'new_Matrix2D'
Type error in argument 2 of Matrix2D_IsEquals. Expected SWIGTYPE_p_korvane__Common__Matrix2D
this pointer is NULL
Type error in argument 2 of Matrix2D_Mult. Expected SWIGTYPE_p_korvane__PDF__Point
Type error in argument 1 of Matrix2D_Set. Expected SWIGTYPE_p_korvane__Common__Matrix2D

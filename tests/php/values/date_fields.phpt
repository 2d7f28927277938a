--TEST--
dates: the default, the field form with one-byte strings, copies and getters
--FILE--
<?php
function fields($d) {
    return implode(' ', [date_getyear($d), date_getmonth($d), date_getday($d), date_gethour($d),
        date_getminute($d), date_getsecond($d), date_getut($d), date_getuthour($d), date_getutmin($d)]);
}
echo fields(new_date()), "\n";
echo fields(new_date(2024, chr(3), chr(15), chr(10), chr(30), chr(0))), "\n";
// The digit given as a string is its character code.
echo fields(new_date(2024, "3", chr(15), chr(10), chr(30), chr(0))), "\n";
// The year keeps its low 16 bits; an empty string is byte 0; a longer one its first byte.
echo fields(new_date(70000, chr(1), "", chr(255), "xyz", chr(59))), "\n";
echo fields(new_date(-1, chr(1), chr(1), chr(0), chr(0), chr(0))), "\n";

$a = new_date(2020, chr(2), chr(29), chr(0), chr(0), chr(0));
$b = new_date($a);
qvx_date_day_set($a, chr(1));
echo fields($a), " / ", fields($b), "\n";
var_dump(get_resource_type($b), swig_VelmoraPHP_get_newobject($b));

// The getters give integers; the field accessors give one-byte strings.
qvx_date_ut_set($a, 'Z');
var_dump(date_getut($a), qvx_date_ut_get($a));
// A Date is accepted where the structure is expected, not the other way round.
var_dump(qvx_date_year_get($a));
--EXPECT--
2008 1 1 0 0 0 0 0 0
2024 3 15 10 30 0 0 0 0
2024 51 15 10 30 0 0 0 0
4464 1 0 255 120 59 0 0 0
65535 1 1 0 0 0 0 0 0
2020 2 1 0 0 0 0 0 0 / 2020 2 29 0 0 0 0 0 0
string(21) "_p_korvane__PDF__Date"
int(1)
int(90)
string(1) "Z"
int(2020)

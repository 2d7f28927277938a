// The core's six plain structures: a constructor (every field zero) and a set
// and a get function per field, working on the structure's own memory.
#include "binding/runtime/Declare.h"

namespace vlm {

// In each member line the set name comes before the get name. Both are plain strings, so swapping
// them would compile and quietly exchange the two PHP functions.
VLM_CLASS(QVX_matrix2d) {
  member<"QVX_matrix2d_m_a_set", "QVX_matrix2d_m_a_get", &QVX_matrix2d::m_a>(c);
  member<"QVX_matrix2d_m_b_set", "QVX_matrix2d_m_b_get", &QVX_matrix2d::m_b>(c);
  member<"QVX_matrix2d_m_c_set", "QVX_matrix2d_m_c_get", &QVX_matrix2d::m_c>(c);
  member<"QVX_matrix2d_m_d_set", "QVX_matrix2d_m_d_get", &QVX_matrix2d::m_d>(c);
  member<"QVX_matrix2d_m_h_set", "QVX_matrix2d_m_h_get", &QVX_matrix2d::m_h>(c);
  member<"QVX_matrix2d_m_v_set", "QVX_matrix2d_m_v_get", &QVX_matrix2d::m_v>(c);
  // There is a single constructor form, so flat serves here where classes with several forms use
  // overloaded.
  c.add(flat<"new_QVX_matrix2d", Ctor<QVX_matrix2d>>());
  c.deletes<QVX_matrix2d>();
}

// The corners are stored as given by the two coordinate pairs; Rect_Normalize and the other
// operations belong to Rect, not to this structure.
VLM_CLASS(QVX_rect) {
  member<"QVX_rect_x1_set", "QVX_rect_x1_get", &QVX_rect::x1>(c);
  member<"QVX_rect_y1_set", "QVX_rect_y1_get", &QVX_rect::y1>(c);
  member<"QVX_rect_x2_set", "QVX_rect_x2_get", &QVX_rect::x2>(c);
  member<"QVX_rect_y2_set", "QVX_rect_y2_get", &QVX_rect::y2>(c);
  // This field is not a coordinate, yet it gets the same set and get pair as the four numbers
  // above it.
  member<"QVX_rect_mp_rect_set", "QVX_rect_mp_rect_get", &QVX_rect::mp_rect>(c);
  c.add(flat<"new_QVX_rect", Ctor<QVX_rect>>());
  c.deletes<QVX_rect>();
}

// Every field has its own pair, so a script that changes a whole date makes one call per field.
VLM_CLASS(QVX_date) {
  member<"QVX_date_year_set", "QVX_date_year_get", &QVX_date::year>(c);
  member<"QVX_date_month_set", "QVX_date_month_get", &QVX_date::month>(c);
  member<"QVX_date_day_set", "QVX_date_day_get", &QVX_date::day>(c);
  member<"QVX_date_hour_set", "QVX_date_hour_get", &QVX_date::hour>(c);
  member<"QVX_date_minute_set", "QVX_date_minute_get", &QVX_date::minute>(c);
  member<"QVX_date_second_set", "QVX_date_second_get", &QVX_date::second>(c);
  // UT, UT_hour and UT_minutes are fields apart from hour and minute, so setting the time of day
  // leaves them as they were.
  member<"QVX_date_UT_set", "QVX_date_UT_get", &QVX_date::UT>(c);
  member<"QVX_date_UT_hour_set", "QVX_date_UT_hour_get", &QVX_date::UT_hour>(c);
  member<"QVX_date_UT_minutes_set", "QVX_date_UT_minutes_get", &QVX_date::UT_minutes>(c);
  member<"QVX_date_mp_obj_set", "QVX_date_mp_obj_get", &QVX_date::mp_obj>(c);
  c.add(flat<"new_QVX_date", Ctor<QVX_date>>());
  c.deletes<QVX_date>();
}

// This is the record that ElementReader_Type3FontBegin takes by reference.
VLM_CLASS(QVX_chardata) {
  member<"QVX_chardata_char_code_set", "QVX_chardata_char_code_get", &QVX_chardata::char_code>(c);
  member<"QVX_chardata_x_set", "QVX_chardata_x_get", &QVX_chardata::x>(c);
  member<"QVX_chardata_y_set", "QVX_chardata_y_get", &QVX_chardata::y>(c);
  // The data and its length are two separate fields; changing one does not adjust the other.
  member<"QVX_chardata_char_data_set", "QVX_chardata_char_data_get", &QVX_chardata::char_data>(c);
  member<"QVX_chardata_bytes_set", "QVX_chardata_bytes_get", &QVX_chardata::bytes>(c);
  c.add(flat<"new_QVX_chardata", Ctor<QVX_chardata>>());
  c.deletes<QVX_chardata>();
}

// These functions also serve Point, which registers only its constructors and its deletion, so
// renaming or dropping one here takes the coordinates away from Point as well.
VLM_CLASS(QVX_point) {
  member<"QVX_point_x_set", "QVX_point_x_get", &QVX_point::x>(c);
  member<"QVX_point_y_set", "QVX_point_y_get", &QVX_point::y>(c);
  c.add(flat<"new_QVX_point", Ctor<QVX_point>>());
  c.deletes<QVX_point>();
}

// The corners lie flat as eight numbers, p1x to p4y, while QuadPoint offers its corners as four
// Point members.
VLM_CLASS(QVX_quadpoint) {
  member<"QVX_quadpoint_p1x_set", "QVX_quadpoint_p1x_get", &QVX_quadpoint::p1x>(c);
  member<"QVX_quadpoint_p1y_set", "QVX_quadpoint_p1y_get", &QVX_quadpoint::p1y>(c);
  member<"QVX_quadpoint_p2x_set", "QVX_quadpoint_p2x_get", &QVX_quadpoint::p2x>(c);
  member<"QVX_quadpoint_p2y_set", "QVX_quadpoint_p2y_get", &QVX_quadpoint::p2y>(c);
  member<"QVX_quadpoint_p3x_set", "QVX_quadpoint_p3x_get", &QVX_quadpoint::p3x>(c);
  member<"QVX_quadpoint_p3y_set", "QVX_quadpoint_p3y_get", &QVX_quadpoint::p3y>(c);
  member<"QVX_quadpoint_p4x_set", "QVX_quadpoint_p4x_get", &QVX_quadpoint::p4x>(c);
  member<"QVX_quadpoint_p4y_set", "QVX_quadpoint_p4y_get", &QVX_quadpoint::p4y>(c);
  c.add(flat<"new_QVX_quadpoint", Ctor<QVX_quadpoint>>());
  c.deletes<QVX_quadpoint>();
}

}  // namespace vlm
